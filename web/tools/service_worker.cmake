# Writes the service worker (cmake -P): SOURCE, the template; OUTPUT, the worker in SITE, the
# folder whose FILES (names, ;-separated) it stores; VERSION. The worker holds each file's
# SHA-256, which it checks the server's bytes against, and its cache's name carries the version
# and a digest of the files, so that every change of the site is a new worker that stores them
# anew. Anything else in the folder (left by an older build) is removed: the folder holds
# exactly what is served.
cmake_minimum_required(VERSION 3.25)
get_filename_component(worker ${OUTPUT} NAME)
file(GLOB present RELATIVE ${SITE} ${SITE}/*)
foreach(file ${present})
  if(NOT file IN_LIST FILES AND NOT file STREQUAL worker)
    file(REMOVE_RECURSE ${SITE}/${file})
  endif()
endforeach()
set(digests "")
set(quoted "")
foreach(file ${FILES})
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND digests "${file} ${digest}\n")
  list(APPEND quoted "['${file}', '${digest}']")
endforeach()
string(SHA256 site_digest "${digests}")
string(SUBSTRING ${site_digest} 0 12 SITE_DIGEST)
list(JOIN quoted ", " SITE_FILES)
set(PROJECT_VERSION ${VERSION})
configure_file(${SOURCE} ${OUTPUT} @ONLY)
