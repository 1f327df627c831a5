# Writes OUTPUT, the release and commit of velmora-service --version, from RELEASE and the git checkout
# at SOURCE_DIR (or COMMIT when it is given, for a build from a source archive). The file is rewritten
# only when its text changes, so an unchanged commit relinks nothing.
if(COMMIT STREQUAL "")
    execute_process(COMMAND git -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
        OUTPUT_VARIABLE COMMIT OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
    if(failed OR COMMIT STREQUAL "")
        set(COMMIT "unknown")
    else()
        execute_process(COMMAND git -C "${SOURCE_DIR}" diff --quiet HEAD -- RESULT_VARIABLE changed
            ERROR_QUIET)
        if(changed)
            string(APPEND COMMIT "-modified")
        endif()
    endif()
endif()
set(text "#include \"config/BuildVersion.h\"\n\nconst char* const BuildVersion::release = \"${RELEASE}\";\nconst char* const BuildVersion::commit = \"${COMMIT}\";\n")
if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
    file(WRITE "${OUTPUT}" "${text}")
endif()
