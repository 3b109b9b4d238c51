# Fails when the shared library exports any function but parseChart.
# Variables: LIBRARY, NM.
execute_process(COMMAND "${NM}" -D --defined-only -C "${LIBRARY}" OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(result)
    message(FATAL_ERROR "cannot read the dynamic symbols of ${LIBRARY}")
endif()
string(REPLACE "\n" ";" lines "${symbols}")
set(functions "")
foreach(line IN LISTS lines)
    # Function symbols: T/t (text), W/w (weak), i (indirect).
    if(line MATCHES "^[0-9a-f]+ [TtWwi] (.*)$")
        list(APPEND functions "${CMAKE_MATCH_1}")
    endif()
endforeach()
list(LENGTH functions count)
if(NOT count EQUAL 1 OR NOT functions MATCHES "^TK::il::parseChart\\(qm::zero::Model const&, std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> > const&\\)@@")
    message(FATAL_ERROR "exported functions: ${functions}")
endif()
message(STATUS "exports: ${functions}")
