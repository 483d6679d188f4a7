# What wixl cannot write into the MSI, by app/windows/msi_tables.cpp (its header tells the form).

# The Start-menu shortcut in Arabic letters, with a short name for systems without long names.
UPDATE `Shortcut` SET `Name` = ?, `Description` = ? WHERE `Shortcut` = 'StartMenu'
	nuvaro|نوفارو	سلالم الرواتب والتقاعد ونهاية الخدمة والتصفية وبدلات المتعاقدين

# The install folder at the end of the system PATH, for nuvaro-scale; the uninstall takes it off.
# "=" sets it on install, "-" removes it on uninstall, "*" names the system variable.
CREATE TABLE `Environment` (`Environment` CHAR(72) NOT NULL, `Name` CHAR(255) NOT NULL LOCALIZABLE, `Value` CHAR(255) LOCALIZABLE, `Component_` CHAR(72) NOT NULL PRIMARY KEY `Environment`)
INSERT INTO `Environment` (`Environment`, `Name`, `Value`, `Component_`) VALUES (?, ?, ?, ?)
	SystemPath	=-*PATH	[~];[INSTALLFOLDER]	Program
INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES (?, ?)
	RemoveEnvironmentStrings	3300
	WriteEnvironmentStrings	5200

# wixl knows no NeverOverwrite nor Permanent: the scale file's component gets them here (64-bit
# 256 + Permanent 16 + NeverOverwrite 128), so that an administration's own file outlives every
# upgrade and the uninstall.
UPDATE `Component` SET `Attributes` = 400 WHERE `Component` = 'ScaleFile'
