# The scene conversion sits on the engine layer, so it builds with the game rather than lf_ecs.
target_sources(lf_game PRIVATE ecs/scene/ConvertToEntity.cpp)
