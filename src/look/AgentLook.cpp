/*
 * Binds each colour and accessory field of the look to a string key through a member pointer; a
 * field added to the class stays out of the table until it gets a line here.
 */
#include "look/AgentLook.h"

#include "engine/Fields.h"

namespace lightfoot {

void AgentLook::DescribeFields(engine::FieldTable<AgentLook>& table) {
  table.Add("suitColor", &AgentLook::suitColor);
  table.Add("skinColor", &AgentLook::skinColor);
  table.Add("hairColor", &AgentLook::hairColor);
  table.Add("accentColor", &AgentLook::accentColor);
  table.Add("accessoryColor", &AgentLook::accessoryColor);
  table.Add("hair", &AgentLook::hair);
  table.Add("hat", &AgentLook::hat);
  table.Add("glasses", &AgentLook::glasses);
  table.Add("mask", &AgentLook::mask);
  table.Add("backpack", &AgentLook::backpack);
  table.Add("cape", &AgentLook::cape);
}

}  // namespace lightfoot
