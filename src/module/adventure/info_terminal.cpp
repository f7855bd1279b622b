#include "module/adventure/info_terminal.h"
void ShowShadeRecord() {}
int PizzaDelivery() { return -2; }
void ViewShadeLog() {}
