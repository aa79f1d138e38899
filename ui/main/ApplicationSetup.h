#pragma once

// Names the application the way the editor's settings and windows expect; call it once, right
// after the QApplication is created.
void SetUpApplication();
