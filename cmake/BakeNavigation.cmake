# Runs the game headless into an empty data folder until its level is loaded, so that the level
# bakes its navigation mesh there, and keeps that bake as the one shipped with the game (OUT).
# When the game loaded OUT's bake instead, that bake is the level's already and stays.
# -DHUNT=the game  -DWORK=a scratch folder  -DOUT=the shipped bakes' folder
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/bake.txt" "play 1\n")
execute_process(
  COMMAND "${HUNT}" --headless --data-dir "${WORK}/data" --exec "${WORK}/bake.txt" --max-seconds 3
  OUTPUT_QUIET
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "baking the navigation mesh failed: ${HUNT} exited with ${result}")
endif()
file(GLOB baked "${WORK}/data/navmesh/navmesh-*.bin")
if(baked)
  file(REMOVE_RECURSE "${OUT}")
  file(MAKE_DIRECTORY "${OUT}")
  file(COPY ${baked} DESTINATION "${OUT}")
elseif(NOT EXISTS "${OUT}")
  message(WARNING "the game made no navigation bake to ship; a fresh data folder will bake its own")
endif()
file(REMOVE_RECURSE "${WORK}")
