# The program's folders in layers, top first. Each folder is one library, hueloom_<folder> with "/"
# as "_" (platform/forms is hueloom_platform_forms), that may use only the folders of the layers
# below its own: never a folder of its own layer, never one above. A folder may hold small targets
# of its own besides (hueloom_platform_forms_x11); they count as the folder's. platform/ itself is
# no layer: it is its sub-folders, and hueloom_platform stands for all of them. The build checks
# the link lists against this table when it is configured, and the test layers.includes checks
# every #include of the sources against it.
set(HUELOOM_LAYERS
    "main"
    "contrast"
    "palette eyedropper help"
    "formfit commondialog"
    "common"
    "platform/grid platform/dialogs platform/screen platform/help resources"
    "platform/forms platform/files"
    "platform/base")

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

# The folder of the table a path inside the repository lies in ("platform/forms/Form.h" ->
# "platform/forms", "palette/x.h" -> "palette"); its first component where the table has no such
# sub-folder.
function(hueloom_folder_of path out)
  string(REGEX MATCH "^[^/]+" first "${path}")
  string(REGEX MATCH "^[^/]+/[^/]+" second "${path}")
  hueloom_layer_folders(all)
  if(second AND second IN_LIST all AND path MATCHES "^[^/]+/[^/]+/")
    set(${out} "${second}" PARENT_SCOPE)
  else()
    set(${out} "${first}" PARENT_SCOPE)
  endif()
endfunction()

# The folders of the table under the given one ("platform" -> platform/base, platform/files, ...).
function(hueloom_folders_under parent out)
  hueloom_layer_folders(all)
  set(under)
  foreach(folder IN LISTS all)
    if(folder MATCHES "^${parent}/")
      list(APPEND under ${folder})
    endif()
  endforeach()
  set(${out} "${under}" PARENT_SCOPE)
endfunction()

# The folders a link to the target stands for: its own folder's (the longest whose library name
# starts the target's), every sub-folder's for a parent's library (hueloom_platform), or none.
function(hueloom_folders_of_target target out)
  set(found)
  if(target MATCHES "^hueloom_(.+)$")
    set(name ${CMAKE_MATCH_1})
    hueloom_layer_folders(all)
    set(best "")
    foreach(folder IN LISTS all)
      string(REPLACE "/" "_" library "${folder}")
      string(LENGTH "${library}" length)
      string(LENGTH "${best}" bestLength)
      if((name STREQUAL library OR name MATCHES "^${library}_") AND length GREATER bestLength)
        set(best ${folder})
      endif()
    endforeach()
    if(best)
      set(found ${best})
    else()
      hueloom_folders_under(${name} found)
    endif()
  endif()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Every folder of the table.
function(hueloom_layer_folders out)
  string(REPLACE " " ";" all "${HUELOOM_LAYERS}")
  set(${out} "${all}" PARENT_SCOPE)
endfunction()

# Configure-time check: every target of a folder links only the libraries of the folders below it.
function(hueloom_check_link_layers)
  hueloom_layer_folders(folders)
  set(errors)
  foreach(folder IN LISTS folders)
    if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${folder})
      continue()
    endif()
    hueloom_folders_below(${folder} below)
    get_property(targets DIRECTORY ${PROJECT_SOURCE_DIR}/${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(links ${target} LINK_LIBRARIES)
      get_target_property(interfaceLinks ${target} INTERFACE_LINK_LIBRARIES)
      foreach(link IN LISTS links interfaceLinks)
        if(NOT link)
          continue()
        endif()
        hueloom_folders_of_target(${link} used)
        foreach(usedFolder IN LISTS used)
          if(NOT usedFolder STREQUAL folder AND NOT usedFolder IN_LIST below)
            list(APPEND errors "${target} links ${link}, and ${usedFolder}/ is not below ${folder}/")
          endif()
        endforeach()
      endforeach()
    endforeach()
  endforeach()
  if(errors)
    list(REMOVE_DUPLICATES errors)
    list(JOIN errors "\n  " text)
    message(FATAL_ERROR "Layering broken (cmake/HueloomLayers.cmake):\n  ${text}")
  endif()
endfunction()
