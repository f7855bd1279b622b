// For the host data's unit tests: a test directory (module/common/test_dir.h) made the module's
// DataPath, with the visit's and the host data's state reset around the test.
#pragma once

#include "module/common/test_dir.h"
#include "module/common/visit_state.h"
#include "module/hostdata/hostdata_state.h"

struct TestDataDir : TestDir {
    TestDataDir() {
        VisitReset();
        HostDataReset();
        visit.DataPath = path;
        visit.NewsFile = path + "NEWS.ASC";
    }
    ~TestDataDir() {
        HostDataReset();  // closes the message file before its directory goes
    }
};
