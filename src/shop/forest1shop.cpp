// The first forest shop's room code. The view's corner is the camera's position, and with no cat
// in a shop for the camera to follow, the view stays where the camera stands: at the room's left
// edge it shows the shop screen, drawn from the room's origin.
#include "game/by_name.hpp"
#include "runtime/core/room.hpp"
#include "view/guicontrol.hpp"

RT_ROOM_CODE(forest1shop) {
    if (rt::Instance* gui = zw::first_for<zw::guicontrol>(engine)) gui->x = 0;
}
