#include "module/adventure/cast_list.h"
void SortCast(std::vector<CastEntry>&) {}
void ShowCastOfCrazies() {}
