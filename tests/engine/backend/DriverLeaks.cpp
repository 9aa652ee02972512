// The software GL driver keeps some allocations until the process ends and is unloaded when the
// last window closes, which leaves the leak checker with stacks from an unknown module. The
// tests pin the driver's libraries (PinGlDriver) so those stacks keep their names, and the
// suppressions below then drop exactly the driver's own allocations.
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string>
#include <vector>

extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\n"
         "leak:libgallium\n"
         "leak:libLLVM\n"
         "leak:libEGL_mesa\n"
         "leak:libglapi\n"
         "leak:libGLX_mesa\n";
}

void PinGlDriver() {
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        const char* n = info->dlpi_name;
        if (n && (std::strstr(n, "_dri.so") || std::strstr(n, "libLLVM") || std::strstr(n, "libEGL_mesa") ||
                  std::strstr(n, "libglapi") || std::strstr(n, "libgallium"))) {
          static_cast<std::vector<std::string>*>(out)->push_back(n);
        }
        return 0;
      },
      &names);
  for (const auto& n : names) dlopen(n.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
