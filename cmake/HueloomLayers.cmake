# The program's folders in layers, top first. Each folder is one library, hueloom_<folder>, that may
# use only the folders of the layers below its own: never a folder of its own layer, never one above.
# The build checks the link lists against this table when it is configured, and the test
# layers.includes checks every #include of the sources against it.
set(HUELOOM_LAYERS
    "main"
    "contrast"
    "palette eyedropper help"
    "formfit commondialog"
    "common"
    "platform resources")

# The folders below the given one's layer, in <out>; "" for a folder in no layer.
function(hueloom_folders_below folder out)
  set(found FALSE)
  set(below)
  foreach(layer IN LISTS HUELOOM_LAYERS)
    string(REPLACE " " ";" members "${layer}")
    if(found)
      list(APPEND below ${members})
    elseif(folder IN_LIST members)
      set(found TRUE)
    endif()
  endforeach()
  set(${out} "${below}" PARENT_SCOPE)
endfunction()

# Every folder of the table.
function(hueloom_layer_folders out)
  string(REPLACE " " ";" all "${HUELOOM_LAYERS}")
  set(${out} "${all}" PARENT_SCOPE)
endfunction()

# Configure-time check: each folder's library links only the libraries of the folders below it.
function(hueloom_check_link_layers)
  hueloom_layer_folders(folders)
  set(errors)
  foreach(folder IN LISTS folders)
    if(NOT TARGET hueloom_${folder})
      continue()
    endif()
    hueloom_folders_below(${folder} below)
    get_target_property(links hueloom_${folder} LINK_LIBRARIES)
    if(NOT links)
      continue()
    endif()
    foreach(link IN LISTS links)
      if(link MATCHES "^hueloom_(.+)$")
        set(used ${CMAKE_MATCH_1})
        if(used IN_LIST folders AND NOT used IN_LIST below)
          list(APPEND errors "hueloom_${folder} links hueloom_${used}, which is not below ${folder}/")
        endif()
      endif()
    endforeach()
  endforeach()
  if(errors)
    list(JOIN errors "\n  " text)
    message(FATAL_ERROR "Layering broken (cmake/HueloomLayers.cmake):\n  ${text}")
  endif()
endfunction()
