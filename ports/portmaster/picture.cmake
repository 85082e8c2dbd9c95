# Reads the board back from a screenshot of the PortMaster port at play (make test-portmaster):
# a tool of the desktop build, build/port-picture.
add_executable(port-picture ${CMAKE_CURRENT_LIST_DIR}/port_picture.cpp)
target_link_libraries(port-picture PRIVATE bubblegrid_core)
bubblegrid_handover(port-picture "/nonexistent" "/nonexistent/menu")
