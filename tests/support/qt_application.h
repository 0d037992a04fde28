#pragma once

// Linking this fixture gives the test program one QApplication on Qt's offscreen platform,
// owned by the test program as a host owns its own.
