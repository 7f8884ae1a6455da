-- The session journal settings row, with the column defaults; backup_settings stays empty until its first save.
INSERT INTO session_journal_settings (created_at, updated_at) SELECT NOW(), NOW() FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM session_journal_settings);
