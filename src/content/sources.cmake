target_sources(lf_content PRIVATE
)
