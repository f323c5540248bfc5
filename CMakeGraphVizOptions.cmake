# The link graph (`cmake --graphviz=deps.dot`) is read by tools/check-layers.py: one file of the whole
# build, without a file of its own for each target.
set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)
set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)
