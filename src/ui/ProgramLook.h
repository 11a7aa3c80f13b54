#pragma once

// How the program looks and speaks, the same in the program and in the tools that
// take its pictures.
namespace ProgramLook {

// Numbers and dates follow the user's regional settings; where the system has none, Indonesian.
void ApplyRegionalSettings();

// The regional settings, Qt's own texts in Indonesian and legible read-only fields.
// Call once the application object exists.
void Apply();

}
