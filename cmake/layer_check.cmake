# The compiler sees the layers: a file of one layer that includes a header of a layer it may not use
# does not compile. Each case compiles a line or two with the include folders of the layer's library
# (as its own files are compiled): the headers it may use must be there, and the wrong include must
# stop the compiler for want of the file. Nothing is parsed past the includes, so each case takes a
# moment.
#
# dormek_layer_check(<layer> SEES <headers>... REFUSES <header>)
function(dormek_layer_check layer)
  cmake_parse_arguments(CHECK "" "REFUSES" "SEES" ${ARGN})
  set(probe "")
  foreach(header IN LISTS CHECK_SEES)
    string(APPEND probe "#if !__has_include(\"${header}\")\n#error ${layer} does not see ${header}\n#endif\n")
  endforeach()
  string(APPEND probe "#include \"${CHECK_REFUSES}\"\n")
  string(MAKE_C_IDENTIFIER ${CHECK_REFUSES} stem)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/layer_check/${layer}_${stem}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "${probe}")
  set(name layering_${layer}_refuses_${stem})
  add_test(NAME ${name}
    COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only
      "-I$<JOIN:$<TARGET_PROPERTY:dormek_${layer}_objects,INCLUDE_DIRECTORIES>,;-I>" ${source}
    COMMAND_EXPAND_LISTS)
  string(REPLACE "." "\\." wanted ${CHECK_REFUSES})
  set_tests_properties(${name} PROPERTIES
    PASS_REGULAR_EXPRESSION "${wanted}: No such file or directory"
    FAIL_REGULAR_EXPRESSION "does not see")
endfunction()

# An area and another it does not use; an area and the one it no longer uses; the ground's own rules.
dormek_layer_check(tables SEES core/json.h ui/kit/tone.h platform/bluetooth_module.h tables/tables_api.h
  REFUSES sales/sales_records.h)
dormek_layer_check(orders SEES core/json.h orders/orders_api.h REFUSES printing/esc_pos_writer.h)
dormek_layer_check(pos SEES printing/esc_pos_writer.h pos/pos_api.h REFUSES auth/auth_layout.h)
dormek_layer_check(ui SEES core/json.h ui/private/look.h ui/private/kit_paint.h REFUSES platform/bluetooth_module.h)
dormek_layer_check(platform SEES core/json.h platform/bluetooth_module.h REFUSES ui/private/look.h)
dormek_layer_check(core SEES core/json.h REFUSES ui/private/look.h)
# The envelope is core's alone: above core, the view of src/core leaves core/private out.
dormek_layer_check(tables SEES core/api_call.h core/answer_parts.h REFUSES core/private/envelope.h)
dormek_layer_check(ui SEES core/api_call.h REFUSES core/private/envelope.h)
# The kit's raw painting is ui's alone: an area names a part and its role, never a size or a colour.
dormek_layer_check(tables SEES ui/kit/round_button.h ui/kit/tone.h REFUSES ui/private/kit_paint.h)
dormek_layer_check(tables SEES ui/kit/tone.h REFUSES ui/private/look.h)
dormek_layer_check(tables SEES ui/kit/tone.h ui/theme/tones.h REFUSES ui/private/tones_of.h)
dormek_layer_check(tables SEES ui/kit/control_look.h ui/kit/box_look.h REFUSES ui/private/named_looks.h)

# What the types forbid an area (a failure's text form on a label, ...): each plant, compiled with an
# area's own compile line, must fail with the error named (scripts/test-check-rules.py TypePlants).
add_test(NAME rules_type_plants
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/scripts/test-check-rules.py TypePlants)
# The longest test (its plants compile one after another): started first, so it does not end the run alone.
set_tests_properties(rules_type_plants PROPERTIES ENVIRONMENT "DORMEK_BUILD_TREE=${CMAKE_BINARY_DIR}" COST 1000)
