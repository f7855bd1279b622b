/*
 * Looks up a standard text by number and shows it as a line.
 */
#include "module/adventure/show_message.h"

#include "module/hostdata/message_file.h"
#include "module/terminal/show.h"

void ShowMessage(int n) {
    Show(MessageText(n) + CrLf);
}
