/*
 * Lets a template file wire the two references under "cam" and "skin".
 */
#include "objects/Skin.h"

#include "engine/Fields.h"
#include "engine/render/Camera.h"

namespace lightfoot {

void Skin::DescribeFields(engine::FieldTable<Skin>& table) {
  table.Add("cam", &Skin::cam);
  table.Add("skin", &Skin::skin);
}

}  // namespace lightfoot
