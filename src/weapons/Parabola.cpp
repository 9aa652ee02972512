/*
 * Recomputes the arc at each render from the object's current pose and draws it as separate line
 * pieces. The material is created on the first render and kept.
 */
#include "weapons/Parabola.h"

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/render/GL.h"
#include "engine/render/Material.h"

using engine::Vector3;

void Parabola::CreateLineMaterial() {
  if (m_LineMat) return;
  m_LineMat = engine::Material::Create("Hidden/Internal-Colored");
  m_LineMat->SetInt("_SrcBlend", 5);
  m_LineMat->SetInt("_DstBlend", 10);
  m_LineMat->SetInt("_Cull", 0);
  m_LineMat->SetInt("_ZWrite", 0);
}

void Parabola::BuildPoints() {
  m_List.clear();
  Vector3 p = transform()->position();
  const Vector3 v = transform()->forward() * 0.2f;
  int k = 1;
  float travelled = 0;
  // Every step travels at least 0.2, so the loop ends; the cap guards a broken length.
  while (m_List.size() < 100000) {
    m_List.push_back(p);
    if (travelled >= maxLength) break;
    // The drop grows with each step, which bends the line: at gravity 0.13 it is 0.013 for the
    // first step and 0.13 for the tenth.
    const Vector3 next = p + v + Vector3(0, -gravity * 0.1f * static_cast<float>(k), 0);
    travelled += (next - p).magnitude();
    ++k;
    p = next;
  }
}

void Parabola::OnRenderObject() {
  CreateLineMaterial();
  m_LineMat->SetPass(0);
  BuildPoints();
  engine::GL::PushMatrix();
  engine::GL::Begin(engine::GL::LINES);
  engine::GL::Color(engine::Color(1.0f, 0.85f, 0.2f, 0.9f));
  // Stepping by two makes the dashes: points 0-1 and 2-3 are joined, 1-2 stays a gap, and an
  // unpaired last point is not drawn.
  for (size_t i = 0; i + 1 < m_List.size(); i += 2) {
    engine::GL::Vertex(m_List[i]);
    engine::GL::Vertex(m_List[i + 1]);
  }
  engine::GL::End();
  engine::GL::PopMatrix();
  m_List.clear();
}

void Parabola::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("gravity", gravity);
  r.Field("maxLength", maxLength);
  r.Field("length", length);
  r.Field("m_List", m_List);
}
