#pragma once

class CKervApp;

// Started by --automation: the program's automation service on the session
// bus. The hidden program ends when its last client leaves. False, after a
// message on stderr, when the service could not be registered.
bool StartAutomationService(CKervApp& app);
