#include "app/window/MainWindowLayout.h"

namespace {

constexpr MovedControl kMoved[] = {
    {1007, {30, 580, 58, 61}},   {1056, {85, 580, 58, 61}},  {1002, {140, 580, 58, 61}},
    {1011, {195, 580, 58, 61}},  {1014, {250, 580, 59, 61}}, {1015, {360, 590, 35, 36}},
    {1012, {400, 590, 250, 36}}, {1001, {715, 580, 64, 61}}, {1018, {776, 580, 64, 61}},
    {1017, {837, 580, 63, 61}},  {1016, {898, 580, 64, 61}},
};

// The slider keeps its template height; the list keeps its left, top and width and ends
// 8 pixels above the row.
constexpr MovedControl kMended[] = {
    {1039, {40, 518, 580, 24}},
    {1025, {683, 393, 309, 572 - 393}},
};

constexpr ButtonImages kImages[] = {
    {1001, 172, 171, 172, 170}, {1002, 150, 151, 150, 150}, {1011, 147, 148, 147, 147},
    {1009, 172, 171, 173, 170}, {1010, 153, 152, 153, 134}, {1013, 138, 139, 138, 140},
    {1008, 141, 142, 141, 143}, {1014, 144, 145, 144, 144}, {1007, 135, 136, 135, 135},
    {1018, 160, 159, 160, 160}, {1017, 162, 163, 162, 162}, {1016, 165, 166, 165, 165},
    {1015, 156, 157, 156, 156}, {1056, 273, 274, 273, 273}, {1020, 167, 169, 167, 169},
    {1021, 169, 168, 169, 168},
};

constexpr ButtonTip kTips[] = {
    {1001, "Open File"},     {1002, "Play"},         {1011, "Pause"},         {1009, "Load Record DB"},
    {1010, "Backward Play"}, {1013, "Fast Forward"}, {1008, "Fast Backward"}, {1014, "Next Item"},
    {1007, "Previous Item"}, {1018, "File Save"},    {1017, "Snapshot"},      {1016, "Print Image"},
    {1015, "Mute"},          {1056, "Stop"},
};

} // namespace

std::span<const MovedControl> MovedControls() {
    return kMoved;
}

std::span<const MovedControl> MendedControls() {
    return kMended;
}

std::span<const ButtonImages> ButtonImageTable() {
    return kImages;
}

std::span<const ButtonTip> ButtonTips() {
    return kTips;
}
