/* The Ogg Vorbis decoder for the browser build: the desktop links Debian's libstb, whose
   decoder is the implementation half of the header it installs; here it is compiled from that
   header directly. */
#include <stb_vorbis.h>
