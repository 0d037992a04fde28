#include "platform/oracle/demo/demo_business_data.h"

namespace oracle::demo {

void generateBusinessData(sqlite3*, const DemoOptions&) {}

} // namespace oracle::demo
