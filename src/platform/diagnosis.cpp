#include "platform/diagnosis.h"
void DiagnosisConsoleKnown() {}
void DiagnosisReport(const std::string&) {}
void DiagnosisSetProgram(const char*) {}
