# Our own code builds without warnings at this level.
function(vktk_il_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
endfunction()
