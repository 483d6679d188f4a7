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

# The installer's windows, as a person clicks through them: welcome, licence, install folder,
# progress and the end (or its stop and its failure), right to left in Arabic. A silent install
# (/qn) and a basic one (/qb) show none of them.
CREATE TABLE `TextStyle` (`TextStyle` CHAR(72) NOT NULL, `FaceName` CHAR(32) NOT NULL, `Size` SHORT NOT NULL, `Color` LONG, `StyleBits` SHORT PRIMARY KEY `TextStyle`)
INSERT INTO `TextStyle` (`TextStyle`, `FaceName`, `Size`, `Color`, `StyleBits`) VALUES (?, ?, ?, ?, ?)
	DefaultFont	Tahoma	8		
	TitleFont	Tahoma	12		1
INSERT INTO `Property` (`Property`, `Value`) VALUES (?, ?)
	DefaultUIFont	DefaultFont
CREATE TABLE `Dialog` (`Dialog` CHAR(72) NOT NULL, `HCentering` SHORT NOT NULL, `VCentering` SHORT NOT NULL, `Width` SHORT NOT NULL, `Height` SHORT NOT NULL, `Attributes` LONG, `Title` CHAR(128) LOCALIZABLE, `Control_First` CHAR(50) NOT NULL, `Control_Default` CHAR(50), `Control_Cancel` CHAR(50) PRIMARY KEY `Dialog`)
INSERT INTO `Dialog` (`Dialog`, `HCentering`, `VCentering`, `Width`, `Height`, `Attributes`, `Title`, `Control_First`, `Control_Default`, `Control_Cancel`) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)
	WelcomeDlg	50	50	370	270	899	تثبيت نوفارو	Next	Next	Cancel
	LicenseDlg	50	50	370	270	899	تثبيت نوفارو	LicenseText	Next	Cancel
	FolderDlg	50	50	370	270	899	تثبيت نوفارو	Folder	Next	Cancel
	ProgressDlg	50	50	370	270	1	تثبيت نوفارو	Cancel	Cancel	Cancel
	ExitDlg	50	50	370	270	899	تثبيت نوفارو	Finish	Finish	Finish
	UserExitDlg	50	50	370	270	899	تثبيت نوفارو	Finish	Finish	Finish
	FatalErrorDlg	50	50	370	270	899	تثبيت نوفارو	Finish	Finish	Finish
CREATE TABLE `Control` (`Dialog_` CHAR(72) NOT NULL, `Control` CHAR(50) NOT NULL, `Type` CHAR(20) NOT NULL, `X` SHORT NOT NULL, `Y` SHORT NOT NULL, `Width` SHORT NOT NULL, `Height` SHORT NOT NULL, `Attributes` LONG, `Property` CHAR(72), `Text` LONGCHAR LOCALIZABLE, `Control_Next` CHAR(50), `Help` CHAR(50) LOCALIZABLE PRIMARY KEY `Dialog_`, `Control`)
INSERT INTO `Control` (`Dialog_`, `Control`, `Type`, `X`, `Y`, `Width`, `Height`, `Attributes`, `Property`, `Text`, `Control_Next`) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)
	WelcomeDlg	Title	Text	15	12	340	20	196835		{\TitleFont}مرحبا بكم في تثبيت نوفارو	
	WelcomeDlg	Description	Text	25	40	320	40	196835		يثبت هذا البرنامج نوفارو [ProductVersion] على هذا الجهاز لكل مستخدميه. اضغطوا «التالي» للمتابعة، أو «إلغاء» للخروج دون تغيير شيء.	
	WelcomeDlg	BottomLine	Line	0	234	370	0	1			
	WelcomeDlg	Next	PushButton	224	243	66	17	227		التالي	Cancel
	WelcomeDlg	Cancel	PushButton	20	243	66	17	227		إلغاء	Next
	LicenseDlg	Title	Text	15	12	340	20	196835		{\TitleFont}اتفاقية الترخيص	
	LicenseDlg	Description	Text	25	36	320	16	196835		اقرؤوا شروط الترخيص ثم وافقوا عليها للمتابعة.	
	LicenseDlg	BottomLine	Line	0	234	370	0	1			
	LicenseDlg	LicenseText	ScrollableText	20	56	330	140	7		@licence.rtf	Accept
	LicenseDlg	Accept	CheckBox	20	204	330	18	227	LicenseAccepted	أوافق على شروط الترخيص	Back
	LicenseDlg	Back	PushButton	290	243	66	17	227		السابق	Next
	LicenseDlg	Next	PushButton	224	243	66	17	227		التالي	Cancel
	LicenseDlg	Cancel	PushButton	20	243	66	17	227		إلغاء	LicenseText
	FolderDlg	Title	Text	15	12	340	20	196835		{\TitleFont}مجلد التثبيت	
	FolderDlg	Description	Text	25	40	320	40	196835		يثبت نوفارو في هذا المجلد. لتغييره اكتبوا مجلدا آخر، ثم اضغطوا «تثبيت».	
	FolderDlg	BottomLine	Line	0	234	370	0	1			
	FolderDlg	Folder	PathEdit	20	90	330	18	7	INSTALLFOLDER		Back
	FolderDlg	Back	PushButton	290	243	66	17	227		السابق	Next
	FolderDlg	Next	PushButton	224	243	66	17	227		تثبيت	Cancel
	FolderDlg	Cancel	PushButton	20	243	66	17	227		إلغاء	Folder
	ProgressDlg	Title	Text	15	12	340	20	196835		{\TitleFont}جار التثبيت	
	ProgressDlg	Description	Text	25	40	320	40	196835		ينسخ نوفارو إلى الجهاز، انتظروا قليلا.	
	ProgressDlg	BottomLine	Line	0	234	370	0	1			
	ProgressDlg	ActionText	Text	25	110	320	16	196835			
	ProgressDlg	Progress	ProgressBar	25	130	320	12	1			
	ProgressDlg	Cancel	PushButton	20	243	66	17	227		إلغاء	
	ExitDlg	Title	Text	15	12	340	20	196835		{\TitleFont}اكتمل التثبيت	
	ExitDlg	Description	Text	25	40	320	40	196835		ثبت نوفارو على هذا الجهاز، وتجدونه في قائمة ابدأ باسم «نوفارو». والأداة nuvaro-scale في كل موجه أوامر يفتح بعد الآن.	
	ExitDlg	BottomLine	Line	0	234	370	0	1			
	ExitDlg	Finish	PushButton	20	243	66	17	227		إنهاء	
	UserExitDlg	Title	Text	15	12	340	20	196835		{\TitleFont}توقف التثبيت	
	UserExitDlg	Description	Text	25	40	320	40	196835		أوقفتم التثبيت، ولم يتغير شيء على هذا الجهاز.	
	UserExitDlg	BottomLine	Line	0	234	370	0	1			
	UserExitDlg	Finish	PushButton	20	243	66	17	227		إنهاء	
	FatalErrorDlg	Title	Text	15	12	340	20	196835		{\TitleFont}تعذر التثبيت	
	FatalErrorDlg	Description	Text	25	40	320	40	196835		تعذر تثبيت نوفارو، ولم يتغير شيء على هذا الجهاز.	
	FatalErrorDlg	BottomLine	Line	0	234	370	0	1			
	FatalErrorDlg	Finish	PushButton	20	243	66	17	227		إنهاء	
CREATE TABLE `ControlEvent` (`Dialog_` CHAR(72) NOT NULL, `Control_` CHAR(50) NOT NULL, `Event` CHAR(50) NOT NULL, `Argument` CHAR(255) NOT NULL, `Condition` CHAR(255), `Ordering` SHORT PRIMARY KEY `Dialog_`, `Control_`, `Event`, `Argument`, `Condition`)
INSERT INTO `ControlEvent` (`Dialog_`, `Control_`, `Event`, `Argument`, `Condition`, `Ordering`) VALUES (?, ?, ?, ?, ?, ?)
	WelcomeDlg	Next	NewDialog	LicenseDlg	\1	1
	WelcomeDlg	Cancel	EndDialog	Exit	\1	1
	LicenseDlg	Back	NewDialog	WelcomeDlg	\1	1
	LicenseDlg	Next	NewDialog	FolderDlg	LicenseAccepted = "1"	1
	LicenseDlg	Cancel	EndDialog	Exit	\1	1
	FolderDlg	Back	NewDialog	LicenseDlg	\1	1
	FolderDlg	Next	SetTargetPath	INSTALLFOLDER	\1	1
	FolderDlg	Next	EndDialog	Return	\1	2
	FolderDlg	Cancel	EndDialog	Exit	\1	1
	ProgressDlg	Cancel	EndDialog	Exit	\1	1
	ExitDlg	Finish	EndDialog	Return	\1	1
	UserExitDlg	Finish	EndDialog	Exit	\1	1
	FatalErrorDlg	Finish	EndDialog	Exit	\1	1
CREATE TABLE `ControlCondition` (`Dialog_` CHAR(72) NOT NULL, `Control_` CHAR(50) NOT NULL, `Action` CHAR(50) NOT NULL, `Condition` CHAR(255) NOT NULL PRIMARY KEY `Dialog_`, `Control_`, `Action`, `Condition`)
INSERT INTO `ControlCondition` (`Dialog_`, `Control_`, `Action`, `Condition`) VALUES (?, ?, ?, ?)
	LicenseDlg	Next	Disable	LicenseAccepted <> "1"
	LicenseDlg	Next	Enable	LicenseAccepted = "1"
CREATE TABLE `EventMapping` (`Dialog_` CHAR(72) NOT NULL, `Control_` CHAR(50) NOT NULL, `Event` CHAR(50) NOT NULL, `Attribute` CHAR(50) NOT NULL PRIMARY KEY `Dialog_`, `Control_`, `Event`)
INSERT INTO `EventMapping` (`Dialog_`, `Control_`, `Event`, `Attribute`) VALUES (?, ?, ?, ?)
	ProgressDlg	ActionText	ActionText	Text
	ProgressDlg	Progress	SetProgress	Progress
CREATE TABLE `CheckBox` (`Property` CHAR(72) NOT NULL, `Value` CHAR(64) PRIMARY KEY `Property`)
INSERT INTO `CheckBox` (`Property`, `Value`) VALUES (?, ?)
	LicenseAccepted	\1
# The welcome only to a new install; the end, a stop by the user and a failure by their numbers.
INSERT INTO `InstallUISequence` (`Action`, `Condition`, `Sequence`) VALUES (?, ?, ?)
	WelcomeDlg	NOT Installed	1230
	ProgressDlg		1280
	ExitDlg		-1
	UserExitDlg		-2
	FatalErrorDlg		-3
