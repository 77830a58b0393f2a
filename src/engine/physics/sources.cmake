target_sources(lf_engine PRIVATE
  physics/Collider.cpp
  physics/ConvexShape.cpp
  physics/PhysicsWorld.cpp
)
