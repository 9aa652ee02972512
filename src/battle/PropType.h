#pragma once
#include <cstdint>

// Kind of a prop; its name is also the prop's resource name under "Prefabs/Prop/".
enum class PropType : int32_t { BulletBox = 0, target = 1 };

[[nodiscard]] const char* PropTypeName(PropType type);
