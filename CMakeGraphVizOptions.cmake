# `cmake --graphviz=deps.dot` draws the program's own libraries and the program: no Qt, no tests,
# no benchmarks, no generated helpers.
set(GRAPHVIZ_EXTERNAL_LIBS FALSE)
set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)
set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)
set(GRAPHVIZ_IGNORE_TARGETS "^(unit|gui)_" "^bench_" "^reference_empty_window$" "^reference_bare_pick$"
    "^first_map$" "^hueloom_test_support$" "^hueloom_render_icons$" "^hueloom_resources_"
    "^formfit_probe" "^hueloom_help_file$" "^hueloom_fake_portal$" "^fake_portal$" "^beep_log$"
    "^gradient_window$")
