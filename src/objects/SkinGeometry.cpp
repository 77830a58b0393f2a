/*
 * Switches a model between its whole body and its pieces by activating and deactivating objects,
 * finding those objects on first use.
 */
#include "objects/SkinGeometry.h"

#include "engine/Fields.h"
#include "engine/Transform.h"

namespace lightfoot {

void SkinGeometry::Combine() {
  // Parts given by a template file are kept. The flag also stops a new search when the first one
  // found nothing.
  if (combined_ || !parts.empty()) return;
  combined_ = true;
  engine::Transform& model = GetTransform();
  if (model.ChildCount() < 2) return;
  for (engine::Transform* child : model.GetChild(1)->Children())
    parts.emplace_back(&child->GetObject());
}

void SkinGeometry::Divide(bool divide) {
  Combine();
  // Entry 0 is the whole body and gets the opposite state: with three parts, Divide(true) sets
  // off, on, on.
  for (size_t i = 0; i < parts.size(); ++i)
    if (engine::SceneObject* part = parts[i].Get()) part->SetActive(i == 0 ? !divide : divide);
}

void SkinGeometry::DescribeFields(engine::FieldTable<SkinGeometry>& table) {
  table.Add("parts", &SkinGeometry::parts);
}

}  // namespace lightfoot
