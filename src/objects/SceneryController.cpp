/*
 * Lets a template file set the piece's length through the field name "width".
 */
#include "objects/SceneryController.h"

#include "engine/Fields.h"

namespace lightfoot {
void SceneryController::DescribeFields(engine::FieldTable<SceneryController>& table) {
  table.Add("width", &SceneryController::width);
}

}  // namespace lightfoot
