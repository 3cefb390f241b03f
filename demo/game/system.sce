// First start: settings the game keeps from run to run.
SetSysParam($sys_scriptfolder,./sce);
