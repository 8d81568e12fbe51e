# Copies the resource folders into the run folder: cmake -DSRC=... -DDST=... -P stage.cmake
# A missing folder or bundle texture fails the build here rather than the
# program at run time.
foreach(resource shader data models data/texture1.png)
  if(NOT EXISTS ${SRC}/${resource})
    message(FATAL_ERROR "stage: ${SRC}/${resource} is missing")
  endif()
endforeach()
foreach(dir shader data models)
  file(COPY ${SRC}/${dir} DESTINATION ${DST} PATTERN ".keep" EXCLUDE)
endforeach()
set(bundle ${DST}/meshview.app/Contents/Resources)
file(MAKE_DIRECTORY ${bundle})
file(COPY ${SRC}/data/texture1.png DESTINATION ${bundle})
