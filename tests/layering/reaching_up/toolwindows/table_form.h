// The header the console unit beside this folder reaches by its relative path.
#pragma once
