// First start: settings the game keeps from run to run.
$sys_scriptfolder = "./sce";
