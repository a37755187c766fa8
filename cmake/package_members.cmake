# Helpers of the package scripts that cpack runs (prepare_staging.cmake, repack.cmake).

# Runs a command (a pipeline with further COMMAND keywords, and execute_process's options),
# stopping on any failure with what the command said.
function(thermocheck_run)
  execute_process(COMMAND ${ARGN} RESULTS_VARIABLE results ERROR_VARIABLE errors)
  foreach(result IN LISTS results)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "'${ARGN}' failed (${results}): ${errors}")
    endif()
  endforeach()
endfunction()

# Gives everything under DIR the mode and time it has in every package: 0755 for folders and
# programs, 0644 for the rest, whatever the umask; SOURCE_DATE_EPOCH, whenever the file was
# checked out or built.
function(thermocheck_fix_members dir)
  set(epoch $ENV{SOURCE_DATE_EPOCH})
  if(NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is not set")
  endif()
  thermocheck_run(chmod -R u=rwX,go=rX ${dir})
  thermocheck_run(find ${dir} -exec touch --no-dereference --date=@${epoch} {} +)
endfunction()
