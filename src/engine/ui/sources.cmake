target_sources(lf_engine PRIVATE
)
