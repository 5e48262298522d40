// One source for the six Office helpers; the build makes each program with its own application and
// Office generation.
#include "office_helper.h"

int main() {
    return velmo::runOfficeHelper(static_cast<velmo::OfficeApplication>(VELMO_OFFICE_APPLICATION),
                                  VELMO_LATER_OFFICE != 0);
}
