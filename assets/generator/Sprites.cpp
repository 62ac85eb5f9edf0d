#include "Generator.h"
#include "Text.h"
namespace gen {
bool GenerateSprites(const std::string&, const Font&, const Font&) { return true; }
}
