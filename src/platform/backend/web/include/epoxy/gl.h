#pragma once
// The browser build's answer to the renderer's GL header: the desktop loads GL 3.3 entry points
// through libepoxy, the browser offers OpenGL ES 3.0 (WebGL2) directly. Only the web build puts
// this folder on the include path.
#include <GLES3/gl3.h>
