/*
 * Prints a diagnosis locally in printable form, then reports the unchanged line.
 */
#include "module/terminal/local_diagnosis.h"

#include "platform/console.h"
#include "platform/diagnosis.h"

void ShowDiagnosis(const std::string& line) {
    ConsoleWriteText(DiagnosisPrintable(line));
    ConsoleNewLine();
    DiagnosisReport(line);
}
