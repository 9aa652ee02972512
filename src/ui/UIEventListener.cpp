/*
 * Turns the engine's pointer callbacks into delegate lists that carry the widget's own object, so
 * the event data itself goes no further.
 */
#include "ui/UIEventListener.h"

#include "engine/core/Reflect.h"

UIEventListener* UIEventListener::GET(engine::GameObject* gb) {
  if (!gb) return nullptr;
  // The lookup comes before the add, so repeated calls for one object share a single listener and
  // handlers added earlier stay registered.
  if (auto* l = gb->GetComponent<UIEventListener>()) return l;
  return gb->AddComponent<UIEventListener>();
}

void UIEventListener::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  OnClick.Reflect(r, "OnClick");
  OnMouseEnter.Reflect(r, "OnMouseEnter");
  OnMouseExit.Reflect(r, "OnMouseExit");
  OnMouseDown.Reflect(r, "OnMouseDown");
  OnMouseUp.Reflect(r, "OnMouseUp");
}

void UIEventListener::OnPointerClick(engine::PointerEventData&) { OnClick.Invoke(gameObject()); }
void UIEventListener::OnPointerEnter(engine::PointerEventData&) { OnMouseEnter.Invoke(gameObject()); }
void UIEventListener::OnPointerExit(engine::PointerEventData&) { OnMouseExit.Invoke(gameObject()); }
void UIEventListener::OnPointerDown(engine::PointerEventData&) { OnMouseDown.Invoke(gameObject()); }
void UIEventListener::OnPointerUp(engine::PointerEventData&) { OnMouseUp.Invoke(gameObject()); }
