# A copy of the shipped assets with one broken reference: the content check must fail and
# name the file and the place. Run with -DPROGRAM=<isleclub> -DASSETS=<assets> -DWORK=<dir>.
file(REMOVE_RECURSE "${WORK}")
file(COPY "${ASSETS}/" DESTINATION "${WORK}")
set(scene "${WORK}/scenes/Boot.scene.json")
file(READ "${scene}" json)
string(JSON count LENGTH "${json}" objects)
string(JSON json SET "${json}" objects ${count} [=[{"name": "Broken Crate", "components": [
  {"type": "engine.MeshFilter", "fields": {"_mesh": {"asset": "Primitives/Cube"}}},
  {"type": "engine.MeshRenderer", "fields": {"_materials": [{"asset": "Materials/Missing"}]}}]}]=])
file(WRITE "${scene}" "${json}")

set(expected "scenes/Boot.scene.json: objects[${count}].components[1].fields._materials[0]: no Material 'Materials/Missing'")
# Once through --assets-dir, once through the environment variable.
foreach(way option environment)
  if(way STREQUAL "option")
    execute_process(COMMAND "${PROGRAM}" --check-content --assets-dir "${WORK}" RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  else()
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env "ISLECLUB_ASSETS_DIR=${WORK}" "${PROGRAM}" --check-content
                    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  endif()
  if(NOT code EQUAL 1)
    message(FATAL_ERROR "through the ${way}: expected exit code 1, got '${code}'\n${out}${err}")
  endif()
  string(FIND "${out}" "${expected}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "through the ${way}: expected the line\n  ${expected}\nin\n${out}${err}")
  endif()
  string(FIND "${out}" "isleclub: 1 problem in " summary)
  if(summary EQUAL -1)
    message(FATAL_ERROR "through the ${way}: expected one problem in the count\n${out}")
  endif()
endforeach()
