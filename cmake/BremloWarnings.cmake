# Warnings for every target of our own.
function(bremlo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wconversion -Wno-sign-conversion)
  if(BREMLO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
