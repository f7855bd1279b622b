#include "module/adventure/rooms.h"
AdventureState adventure;
void AdventureReset() { adventure = AdventureState{}; }
