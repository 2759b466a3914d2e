# Warnings are errors for the project's own targets; third-party headers are included as system headers.
function(ruverezu_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Woverloaded-virtual -Wcast-qual -Wformat=2 -Werror)
endfunction()
