#include "glossary/GlossaryResource.h"
