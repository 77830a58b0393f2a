target_sources(lf_game PRIVATE
)
